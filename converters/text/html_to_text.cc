// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/text/html_to_text.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "converters/text/cp932_table.h"
#include "converters/text/iconv_codec.h"
#include "converters/text/nkf_folding.h"
#include "converters/text/shift_jis_wrap.h"
#include "converters/text/utf8_char.h"

namespace conv {
namespace {

// UTF-8 to CP932, through one table for the whole text.
class Cp932Writer {
 public:
  bool open(std::string* error) { return table_.open(error, false); }
  // Appends the CP932 of utf8 to *out.
  bool convert(std::string_view utf8, std::string* out, std::string* error) {
    decoded_.clear();
    if (!decode_text(utf8, "UTF-8", &decoded_, error)) return false;
    table_.append(decoded_, out);
    return true;
  }
  const Cp932Table::Replaced& replaced() const { return table_.replaced(); }

 private:
  Cp932Table table_;
  std::u32string decoded_;
};

// The page as the parser reads it: its code recognised, then decoded, folded as
// NKF folds and written in UTF-8, a piece at a time. Zero bytes are left out: a
// zero would end the parser's input early, and browsers pass over them too.
class PageDecoding : public Utf8Pieces {
 public:
  PageDecoding(TextSource& in, std::size_t piece_size) : in_(in), piece_size_(piece_size) {}

  bool start(std::string* error) {
    DetectedCode code;
    if (!detect_stream_code(in_, piece_size_, &piece_, &ended_, &code, error)) return false;
    mark_left_ = code.bom_length;
    return cp932_.open(error, false) && decoder_.open(iconv_name(code.code), error);
  }

  bool next(std::string* out) override {
    const std::size_t before = out->size();
    // A character that Shift-JIS lacks and reads as nothing (an emoji, a
    // byte-order mark where pages were joined) is left out here, as NKF leaves
    // it out, so that it makes no line of its own.
    auto emit = [this, out](char32_t c) {
      char bytes[kMaxCp932Bytes];
      if (c != U'\0' && (c < 0x80 || cp932_.encode(c, bytes) != bytes)) append_utf8(c, out);
    };
    while (!done_ && out->size() == before) {
      const std::size_t mark = std::min(mark_left_, piece_.size());
      mark_left_ -= mark;
      decoded_.clear();
      decoder_.feed(std::string_view(piece_).substr(mark), &decoded_);
      if (ended_) decoder_.finish(&decoded_);
      for (const char32_t c : decoded_) folder_.put(c, emit);
      if (ended_) {
        folder_.flush(emit);
        done_ = true;
      } else if (!read_piece(in_, piece_size_, &piece_, &ended_, &error_)) {
        return stop(out, before);
      }
      // The HTML parser counts its input in an int; a larger page would not be
      // laid out whole.
      given_ += out->size() - before;
      if (given_ > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        error_ = "page too large for the HTML parser (more than 2 GiB)";
        return stop(out, before);
      }
    }
    return out->size() > before;
  }

  // Why the page was not read to its end; empty when it was.
  const std::string& error() const { return error_; }

 private:
  bool stop(std::string* out, std::size_t before) {
    out->resize(before);
    done_ = true;
    return false;
  }

  TextSource& in_;
  std::size_t piece_size_;
  std::string piece_;
  bool ended_ = false;
  bool done_ = false;
  std::size_t mark_left_ = 0;  // bytes of byte-order mark still to drop
  std::size_t given_ = 0;
  PieceDecoder decoder_;
  ShiftJisFolder folder_;
  Cp932Table cp932_;
  std::u32string decoded_;
  std::string error_;
};

// Gathers the text and hands it on in pieces of about kPagePieceSize bytes.
class PieceWriter {
 public:
  explicit PieceWriter(const TextSink& out) : out_(out) {}
  std::string& buffer() { return buffer_; }
  bool pass_on(std::string* error) {
    if (buffer_.size() < kPagePieceSize) return true;
    return flush(error);
  }
  bool flush(std::string* error) {
    if (buffer_.empty()) return true;
    const bool written = out_(buffer_, error);
    buffer_.clear();
    return written;
  }

 private:
  const TextSink& out_;
  std::string buffer_;
};

}  // namespace

bool html_to_text(TextSource& page, std::size_t columns, const TextSink& out, std::string* error,
                  std::size_t piece_size) {
  PageText laid_out;
  return lay_out_page(page, piece_size, &laid_out, error) && page_to_shift_jis(laid_out, columns, out, error);
}

bool html_to_text(std::string_view page, std::size_t columns, std::string* out, std::string* error) {
  MemoryText text(page);
  out->clear();
  return html_to_text(text, columns, append_to(out), error);
}

bool lay_out_page(TextSource& page, std::size_t piece_size, PageText* laid_out, std::string* error) {
  PageDecoding decoding(page, piece_size);
  if (!decoding.start(error)) return false;
  std::string parse_error;
  const bool whole = page_text(decoding, laid_out, &parse_error);
  // The page's own reading error tells more than the parser's stop it caused.
  if (!decoding.error().empty()) {
    *error = decoding.error();
    return false;
  }
  if (!whole) *error = parse_error;
  return whole;
}

bool lay_out_page(std::string_view page, PageText* laid_out, std::string* error) {
  MemoryText text(page);
  return lay_out_page(text, kPagePieceSize, laid_out, error);
}

bool page_to_shift_jis(const PageText& laid_out, std::size_t columns, const TextSink& out,
                       std::string* error) {
  return pages_to_shift_jis(laid_out.title, {&laid_out}, columns, out, error);
}

bool pages_to_shift_jis(std::string_view title_utf8, const std::vector<const PageText*>& pages,
                        std::size_t columns, const TextSink& out, std::string* error,
                        Cp932Table::Replaced* replaced) {
  PieceWriter writer(out);
  std::string& text = writer.buffer();
  Cp932Writer cp932;
  std::string title;
  if (!cp932.open(error) || !cp932.convert(title_utf8, &title, error)) return false;
  text.assign(kTitlePrefix);
  text.append(shift_jis_prefix(title, kMaxTitleBytes));
  text.append("\r\n");

  // The lines are converted a batch of about a piece at a time, each line with
  // its line feed, which the conversion keeps. An empty line follows the title,
  // and parts the pages that hold text.
  std::string body;
  for (const PageText* page : pages) {
    const std::string_view lines = page->lines;
    if (lines.empty()) continue;
    text.append("\r\n");
    std::size_t line = 0;
    for (std::size_t first = 0; first < lines.size();) {
      std::size_t last = lines.find('\n', std::min(first + kPagePieceSize, lines.size() - 1));
      last = last == std::string_view::npos ? lines.size() : last + 1;
      body.clear();
      if (!cp932.convert(lines.substr(first, last - first), &body, error)) return false;
      for (std::size_t start = 0; start < body.size(); ++line) {
        const std::size_t end = body.find('\n', start);
        for (const std::string& piece : wrap_shift_jis(std::string_view(body).substr(start, end - start),
                                                       columns, page->preformatted[line])) {
          text.append(piece);
          text.append("\r\n");
        }
        start = end + 1;
      }
      if (!writer.pass_on(error)) return false;
      first = last;
    }
  }
  if (replaced != nullptr) *replaced = cp932.replaced();
  return writer.flush(error);
}

bool page_to_shift_jis(const PageText& laid_out, std::size_t columns, std::string* out, std::string* error) {
  out->clear();
  return page_to_shift_jis(laid_out, columns, append_to(out), error);
}

}  // namespace conv
