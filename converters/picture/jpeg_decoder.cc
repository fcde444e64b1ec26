// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/picture/jpeg_decoder.h"

#include <csetjmp>
#include <cstdio>
#include <memory>

#include <jpeglib.h>
#include <jerror.h>

#include "converters/picture/exif_orientation.h"
#include "converters/picture/pixel_budget.h"

namespace conv {
namespace {

struct ErrorManager {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void on_error(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  cinfo->err->format_message(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

// libjpeg-turbo reports damaged or missing coded data as a warning and fills in
// the rest of the picture; those warnings end the decoding here. Warnings about
// things that do not change the pixels pass.
void on_message(j_common_ptr cinfo, int level) {
  if (level >= 0) return;
  switch (cinfo->err->msg_code) {
    case JWRN_ARITH_BAD_CODE:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_JPEG_EOF:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
      on_error(cinfo);
    default:
      cinfo->err->num_warnings++;
  }
}

// libjpeg's data source over a ByteSource, read 64 KiB at a time, as its stdio
// source reads a FILE: an empty file is an error, and the end of a file cut short
// gives a warning (which ends the decoding here) and a made-up end marker.
struct Source {
  jpeg_source_mgr manager;
  ByteSource* in;
  JOCTET buffer[1 << 16];
  bool started;
};

void init_source(j_decompress_ptr) {}
void term_source(j_decompress_ptr) {}

boolean fill_input_buffer(j_decompress_ptr cinfo) {
  auto* src = reinterpret_cast<Source*>(cinfo->src);
  std::ptrdiff_t got = src->in->read(src->buffer, sizeof src->buffer);
  if (got < 0) ERREXIT(cinfo, JERR_FILE_READ);
  if (got == 0) {
    if (!src->started) ERREXIT(cinfo, JERR_INPUT_EMPTY);
    WARNMS(cinfo, JWRN_JPEG_EOF);
    src->buffer[0] = 0xFF;
    src->buffer[1] = JPEG_EOI;
    got = 2;
  }
  src->started = true;
  src->manager.next_input_byte = src->buffer;
  src->manager.bytes_in_buffer = static_cast<std::size_t>(got);
  return TRUE;
}

void skip_input_data(j_decompress_ptr cinfo, long count) {
  jpeg_source_mgr* src = cinfo->src;
  if (count <= 0) return;
  while (count > static_cast<long>(src->bytes_in_buffer)) {
    count -= static_cast<long>(src->bytes_in_buffer);
    fill_input_buffer(cinfo);
  }
  src->next_input_byte += count;
  src->bytes_in_buffer -= static_cast<std::size_t>(count);
}

void use_source(j_decompress_ptr cinfo, Source* src, ByteSource* in) {
  src->manager.init_source = init_source;
  src->manager.fill_input_buffer = fill_input_buffer;
  src->manager.skip_input_data = skip_input_data;
  src->manager.resync_to_restart = jpeg_resync_to_restart;
  src->manager.term_source = term_source;
  src->manager.bytes_in_buffer = 0;
  src->manager.next_input_byte = nullptr;
  src->in = in;
  src->started = false;
  cinfo->src = &src->manager;
}

int orientation_of(j_decompress_ptr cinfo) {
  for (jpeg_saved_marker_ptr m = cinfo->marker_list; m != nullptr; m = m->next) {
    if (m->marker != JPEG_APP0 + 1) continue;
    const int o = exif_orientation({reinterpret_cast<const char*>(m->data), m->data_length});
    if (o != 1) return o;
  }
  return 1;
}

// Adobe writes CMYK inverted (0 is full ink); others write it plain.
void cmyk_to_bgr(const JSAMPLE* cmyk, std::uint8_t* bgr, JDIMENSION width, bool inverted) {
  for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
    int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
    if (!inverted) {
      c = 255 - c;
      m = 255 - m;
      y = 255 - y;
      k = 255 - k;
    }
    bgr[0] = static_cast<std::uint8_t>((y * k + 127) / 255);
    bgr[1] = static_cast<std::uint8_t>((m * k + 127) / 255);
    bgr[2] = static_cast<std::uint8_t>((c * k + 127) / 255);
  }
}

// Everything between setjmp and the end lives in libjpeg's structures or in
// *jpeg, which outlives this frame, so a longjmp out of libjpeg skips no
// destructor and reads no local that changed after setjmp.
bool decode(Source* src, JpegPicture* jpeg, ErrorManager* err, bool* over_budget, std::string* error) {
  jpeg_decompress_struct cinfo;
  cinfo.err = jpeg_std_error(&err->manager);
  err->manager.error_exit = on_error;
  err->manager.emit_message = on_message;
  if (setjmp(err->jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  use_source(&cinfo, src, src->in);
  jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
  jpeg_read_header(&cinfo, TRUE);
  if (!check_pixel_budget(cinfo.image_width, cinfo.image_height, error)) {
    *over_budget = true;
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  // libjpeg-turbo writes B, G, R itself, the order of a bitmap's pixels.
  cinfo.out_color_space = cinfo.num_components == 1 ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_EXT_BGR;
  jpeg_start_decompress(&cinfo);

  Picture& p = jpeg->picture;
  p.width = cinfo.output_width;
  p.height = cinfo.output_height;
  p.palette.clear();
  if (cinfo.out_color_space == JCS_GRAYSCALE) {
    for (int i = 0; i < 256; ++i) p.palette.push_back({std::uint8_t(i), std::uint8_t(i), std::uint8_t(i)});
  }
  const std::size_t stride = std::size_t{p.width} * p.bytes_per_pixel();
  p.pixels.resize(stride * p.height);
  JSAMPARRAY cmyk_row =
      cmyk ? (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE, p.width * 4, 1)
           : nullptr;
  while (cinfo.output_scanline < cinfo.output_height) {
    std::uint8_t* dst = p.pixels.data() + stride * cinfo.output_scanline;
    JSAMPROW row = cmyk ? cmyk_row[0] : dst;
    jpeg_read_scanlines(&cinfo, &row, 1);
    if (cmyk) cmyk_to_bgr(cmyk_row[0], dst, p.width, cinfo.saw_Adobe_marker);
  }
  jpeg->orientation = orientation_of(&cinfo);
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

}  // namespace

bool read_jpeg(ByteSource& in, JpegPicture* jpeg, std::string* error) {
  ErrorManager err{};
  bool over_budget = false;
  const auto src = std::make_unique<Source>();
  src->in = &in;
  if (decode(src.get(), jpeg, &err, &over_budget, error)) return true;
  if (!over_budget) *error = err.message[0] != '\0' ? err.message : "damaged JPEG file";
  jpeg->picture = Picture();
  return false;
}

bool read_jpeg(std::string_view file, JpegPicture* jpeg, std::string* error) {
  MemorySource in(file);
  return read_jpeg(in, jpeg, error);
}

}  // namespace conv
