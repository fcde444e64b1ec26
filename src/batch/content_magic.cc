// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/batch/content_magic.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "src/dos/file.h"
#include "converters/text/iconv_codec.h"
#include "converters/text/text_code.h"

namespace batch {
namespace {

// The character code is judged from the text's beginning: enough for every
// code that NKF tells apart, and a huge log file is not read whole for it.
constexpr std::size_t kTextSample = 1 << 20;
// What libmagic named as something else is only checked to read as text; its
// beginning shows that, and a photo or a video is not read further for it.
constexpr std::size_t kOtherSample = 64 << 10;

bool read_sample(dos::File& file, std::size_t size, std::string* sample) {
  if (!file.seek(0)) return false;
  // Sized by the file where it tells its length: a note of a few lines is not
  // read into a mebibyte made ready for it.
  const std::int64_t length = file.is_regular() ? file.length() : -1;
  sample->resize(
      length >= 0 && static_cast<std::uint64_t>(length) < size ? static_cast<std::size_t>(length) + 1 : size);
  std::size_t got = 0;
  while (got < sample->size()) {
    const std::ptrdiff_t n = file.read(sample->data() + got, sample->size() - got);
    if (n < 0) return false;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  sample->resize(got);
  // A sample cut short may end inside a character; its last line is dropped.
  if (got == size) {
    const std::size_t end = sample->rfind('\n');
    if (end != std::string::npos) sample->resize(end + 1);
  }
  return true;
}

bool cannot_read(std::string* error) {
  *error = std::string("cannot read: ") + std::strerror(errno);
  return false;
}

bool is_shift_jis(const conv::DetectedCode& detected) {
  return detected.code == conv::TextCode::ascii || detected.code == conv::TextCode::shift_jis;
}

// libmagic names no type for a file of one byte, or for text it has no rule
// for; such bytes are text when they hold no NUL and no control character
// that text does not use.
bool looks_like_text(std::string_view sample) {
  for (char c : sample) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f' && b != 0x1A && b != 0x1B) {
      return false;
    }
  }
  return !sample.empty();
}

// The sample reads as a text in the code it is judged to be in: no NUL outside
// UTF-16, and hardly a byte that belongs to no character, or a control
// character that text does not use (a damaged character in a long text passes).
bool reads_as_text(std::string_view sample, const conv::DetectedCode& detected) {
  if (sample.empty()) return false;
  const bool wide = detected.code == conv::TextCode::utf16le || detected.code == conv::TextCode::utf16be;
  if (!wide && sample.find('\0') != std::string_view::npos) return false;
  constexpr char32_t kNoCharacter = U'\uFFFD';
  std::u32string characters;
  std::string error;
  if (!conv::decode_text(sample.substr(detected.bom_length), conv::iconv_name(detected.code), &characters,
                         &error, kNoCharacter)) {
    return false;
  }
  std::size_t odd = 0;
  for (char32_t c : characters) {
    const bool control =
        c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != 0x1A && c != 0x1B;
    if (c == kNoCharacter || control) ++odd;
  }
  return odd * 1000 <= characters.size();
}

}  // namespace

MagicIdentifier::MagicIdentifier() {
  cookie_ = magic_open(MAGIC_MIME_TYPE | MAGIC_ERROR);
  if (cookie_ == nullptr) {
    setup_error_ = std::string("cannot start libmagic: ") + std::strerror(errno);
  } else if (magic_load(cookie_, nullptr) != 0) {
    setup_error_ = std::string("cannot load libmagic's file types: ") + magic_error(cookie_);
  }
}

MagicIdentifier::~MagicIdentifier() {
  if (cookie_ != nullptr) magic_close(cookie_);
}

bool MagicIdentifier::ready(std::string* error) const {
  if (setup_error_.empty()) return true;
  *error = setup_error_;
  return false;
}

bool MagicIdentifier::open_for_identifying(std::string_view dos_path, dos::File* file, std::string* error) {
  if (!ready(error)) return false;
  std::string open_error;
  if (!dos::open_file(dos_path, dos::OpenMode::read, file, &open_error)) {
    // open_file's line names the path; the caller names the document itself.
    const std::size_t colon = open_error.rfind(": ");
    *error = colon == std::string::npos ? open_error : open_error.substr(colon + 2);
    return false;
  }
  return true;
}

bool MagicIdentifier::name_and_judge(dos::File& file, Content* content, std::string* error) {
  // libmagic reads from the file's position.
  if (!file.seek(0)) return cannot_read(error);
  const char* type = magic_descriptor(cookie_, file.fd());
  if (type == nullptr) {
    const char* why = magic_error(cookie_);
    *error = std::string("cannot identify its content: ") + (why ? why : "unknown reason");
    return false;
  }
  *content = describe_mime(type);
  std::string sample;
  const bool named_text = content->kind == ContentKind::text || content->kind == ContentKind::unknown;
  if (!read_sample(file, named_text ? kTextSample : kOtherSample, &sample)) return cannot_read(error);
  if (content->kind == ContentKind::unknown && looks_like_text(sample)) {
    *content = describe_mime("text/plain");
  }
  conv::DetectedCode detected = conv::detect_code(sample);
  if (content->kind != ContentKind::text) {
    content->reads_as_text = reads_as_text(sample, detected);
    if (!content->reads_as_text) return true;
    // Its code is judged as any text's is, from the same beginning.
    if (!named_text) {
      if (!read_sample(file, kTextSample, &sample)) return cannot_read(error);
      detected = conv::detect_code(sample);
    }
  }
  content->shift_jis = is_shift_jis(detected);
  return true;
}

bool MagicIdentifier::identify(std::string_view dos_path, Content* content, std::string* error) {
  dos::File file;
  return open_for_identifying(dos_path, &file, error) && name_and_judge(file, content, error);
}

// Whatever libmagic would name it, bytes that read as text both in the
// beginning it is checked by when named something else and in the beginning
// it is checked by when named no type go to the recipe that takes text; so
// libmagic, the costliest part for a text, is asked only when they do not.
bool MagicIdentifier::identify_for_text(std::string_view dos_path, Content* content, std::string* error) {
  dos::File file;
  if (!open_for_identifying(dos_path, &file, error)) return false;
  std::string sample;
  if (!read_sample(file, kOtherSample, &sample)) return cannot_read(error);
  conv::DetectedCode detected = conv::detect_code(sample);
  if (!reads_as_text(sample, detected)) return name_and_judge(file, content, error);
  if (!file.is_regular() || file.length() >= static_cast<std::int64_t>(kOtherSample)) {
    if (!read_sample(file, kTextSample, &sample)) return cannot_read(error);
    detected = conv::detect_code(sample);
    if (!reads_as_text(sample, detected)) return name_and_judge(file, content, error);
  }
  *content = describe_mime("text/plain");
  content->reads_as_text = true;
  content->shift_jis = is_shift_jis(detected);
  return true;
}

}  // namespace batch
