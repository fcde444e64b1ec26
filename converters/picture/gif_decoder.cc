// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/picture/gif_decoder.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <gif_lib.h>

#include "converters/picture/pixel_budget.h"

namespace conv {
namespace {

// giflib's reader asks for a few bytes at a time; they are taken from the source
// 64 KiB at a time.
struct Input {
  // Decodes one frame by driving giflib record by record, with read_input feeding it from the
  // caller's ByteSource through a buffer. The steps depend on their order: find_first_image stops
  // at an image record, DGifGetImageDesc then fills gif->Image, the canvas size follows from it
  // and must pass the pixel budget, set_palette picks the index for white, the canvas is filled
  // with that index, and read_frame_rows writes the frame over it. giflib keeps its place in the
  // stream, so no step can be repeated or skipped.
  ByteSource* source;
  char buffer[1 << 16];
  // The unread bytes are buffer[at, end); equal values mean that the buffer must be filled again.
  std::size_t at = 0, end = 0;
};

int read_input(GifFileType* gif, GifByteType* buffer, int n) {
  auto* in = static_cast<Input*>(gif->UserData);
  int count = 0;
  while (count < n) {
    if (in->at == in->end) {
      const std::ptrdiff_t got = in->source->read(in->buffer, sizeof in->buffer);
      // The end of the source and a read error both give giflib a short count, which it reports as
      // a failed read.
      if (got <= 0) break;
      in->at = 0;
      in->end = static_cast<std::size_t>(got);
    }
    const std::size_t take = std::min<std::size_t>(static_cast<std::size_t>(n - count), in->end - in->at);
    std::memcpy(buffer + count, in->buffer + in->at, take);
    in->at += take;
    count += static_cast<int>(take);
  }
  return count;
}

// Owns the giflib decoder.
class GifFile {
 public:
  // DGifOpen reads the file's signature at once, so the input must have its source set before this
  // runs.
  GifFile(Input* input, int* error) : gif_(DGifOpen(input, read_input, error)) {}
  ~GifFile() {
    int ignored;
    // A failed open leaves a null pointer and nothing to close.
    if (gif_ != nullptr) DGifCloseFile(gif_, &ignored);
  }
  GifFile(const GifFile&) = delete;
  GifFile& operator=(const GifFile&) = delete;
  GifFileType* get() const { return gif_; }

 private:
  GifFileType* gif_;
};

bool fail(std::string* error, const std::string& what, int gif_error) {
  *error = what;
  // giflib has no text for some codes, and then the message stands without a reason.
  if (const char* reason = GifErrorString(gif_error)) *error += " (" + std::string(reason) + ")";
  return false;
}

// Reads extensions up to the first image; keeps the transparent colour of the
// graphic control block that belongs to it.
bool find_first_image(GifFileType* gif, int* transparent, std::string* error) {
  for (;;) {
    GifRecordType type;
    if (DGifGetRecordType(gif, &type) == GIF_ERROR)
      return fail(error, "file cut short or damaged", gif->Error);
    if (type == IMAGE_DESC_RECORD_TYPE) return true;
    if (type == TERMINATE_RECORD_TYPE) {
      *error = "no picture in the file";
      return false;
    }
    if (type != EXTENSION_RECORD_TYPE) return fail(error, "damaged record", D_GIF_ERR_WRONG_RECORD);
    int code;
    GifByteType* block;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
      return fail(error, "damaged extension", gif->Error);
    if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr) {
      GraphicsControlBlock gcb;
      // The first byte of a block is its length and the data follows. When several control blocks
      // precede the image the last valid one counts, and one without transparency sets the value
      // back to none.
      if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK) *transparent = gcb.TransparentColor;
    }
    // The remaining sub-blocks must be read to the end, or the next record type would be taken
    // from the middle of this extension.
    while (block != nullptr) {
      if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return fail(error, "damaged extension", gif->Error);
    }
  }
}

// Fills the palette from the frame's colour table (else the file's, else
// greys) and returns the index that stands for white: the transparent colour if
// the frame has one, else a free entry of the table, else the table's own
// colour nearest to white.
int set_palette(const GifFileType* gif, const GifImageDesc& frame, int transparent, std::uint64_t width,
                std::uint64_t height, Picture* picture) {
  const ColorMapObject* map = frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap;
  const int colours = map != nullptr ? std::min(map->ColorCount, 256) : 256;
  // Always 256 entries, black beyond the table, so that any 8-bit pixel has a colour to look up.
  picture->palette.assign(256, Rgb{0, 0, 0});
  for (int i = 0; i < colours; ++i) {
    picture->palette[i] = map != nullptr ? Rgb{map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue}
                                         : Rgb{std::uint8_t(i), std::uint8_t(i), std::uint8_t(i)};
  }
  // Without transparency a table of 4 colours gives index 4, the first free one. A full table
  // gives 255, which the code below replaces when white is really needed.
  int white = transparent >= 0 && transparent < 256 ? transparent : std::min(colours, 255);
  const bool covers =
      frame.Left == 0 && frame.Top == 0 && frame.Width == int(width) && frame.Height == int(height);
  // A full table with no transparent entry has nothing to spare: overwriting a colour would change
  // pixels of the frame, so the lightest one serves as the canvas. On a tie the lowest index
  // stays.
  if (transparent < 0 && colours == 256 && !covers) {
    white = 0;
    for (int i = 1; i < 256; ++i)
      if (grey_of(picture->palette[i]) > grey_of(picture->palette[white])) white = i;
  } else if (transparent >= 0 || !covers) {
    // Either the transparent entry, whose own colour is not shown, or one past the table. An
    // opaque frame that covers the canvas needs no white and leaves the palette as it is.
    picture->palette[white] = kWhite;
  }
  return white;
}

// The frame's rows, in the order an interlaced frame stores them, into the
// picture (already sized and filled with white); transparent pixels stay white.
bool read_frame_rows(GifFileType* gif, int transparent, int white, Picture* picture, std::string* error) {
  const GifImageDesc& frame = gif->Image;
  const std::size_t width = picture->width;
  std::vector<GifPixelType> line(frame.Width);
  auto read_row = [&](int row) {
    if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR) return false;
    // Stays inside the canvas because its sides are at least Left + Width and Top + Height.
    std::uint8_t* dst = picture->pixels.data() + (std::size_t(frame.Top) + row) * width + frame.Left;
    for (int x = 0; x < frame.Width; ++x)
      dst[x] = static_cast<int>(line[x]) == transparent ? static_cast<std::uint8_t>(white) : line[x];
    return true;
  };
  if (frame.Interlace) {
    // The four passes of an interlaced GIF: for 10 rows they bring 0 8, then 4, then 2 6, then 1 3
    // 5 7 9.
    static constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
      for (int row = kStart[pass]; row < frame.Height; row += kStep[pass])
        if (!read_row(row)) return fail(error, "file cut short or damaged", gif->Error);
  } else {
    for (int row = 0; row < frame.Height; ++row)
      if (!read_row(row)) return fail(error, "file cut short or damaged", gif->Error);
  }
  return true;
}

}  // namespace

bool read_gif_first_frame(ByteSource& in, Picture* picture, std::string* error) {
  // Kept on the heap for its 64 KiB buffer, and declared before owner so that it outlives the
  // decoder that points to it.
  const auto input = std::make_unique<Input>();
  input->source = &in;
  int open_error = 0;
  GifFile owner(input.get(), &open_error);
  GifFileType* gif = owner.get();
  if (gif == nullptr) return fail(error, "not a GIF file", open_error);

  // giflib's value for none is -1, which the tests for a negative index rely on and no pixel can
  // equal.
  int transparent = NO_TRANSPARENT_COLOR;
  if (!find_first_image(gif, &transparent, error)) return false;
  if (DGifGetImageDesc(gif) == GIF_ERROR) return fail(error, "damaged frame header", gif->Error);
  const GifImageDesc& frame = gif->Image;
  if (frame.Width <= 0 || frame.Height <= 0 || frame.Left < 0 || frame.Top < 0) {
    *error = "first frame has no pixels";
    return false;
  }
  // Added in 64 bits, so that neither the sums nor the later product overflow before the budget is
  // checked.
  const std::uint64_t width = std::max<std::uint64_t>(gif->SWidth, std::uint64_t(frame.Left) + frame.Width);
  const std::uint64_t height = std::max<std::uint64_t>(gif->SHeight, std::uint64_t(frame.Top) + frame.Height);
  if (!check_pixel_budget(width, height, error)) return false;

  const int white = set_palette(gif, frame, transparent, width, height, picture);
  picture->width = static_cast<std::uint32_t>(width);
  picture->height = static_cast<std::uint32_t>(height);
  picture->pixels.assign(width * height, static_cast<std::uint8_t>(white));
  // Rows are written as they are decoded, so a failure here leaves a partly filled picture that
  // the caller must not use.
  return read_frame_rows(gif, transparent, white, picture, error);
}

bool read_gif_first_frame(std::string_view file, Picture* picture, std::string* error) {
  MemorySource in(file);
  return read_gif_first_frame(in, picture, error);
}

}  // namespace conv
