#include "src/batch/content_magic.h"

#include <cerrno>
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
  sample->resize(size);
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

bool is_shift_jis(std::string_view text) {
  const conv::TextCode code = conv::detect_code(text).code;
  return code == conv::TextCode::ascii || code == conv::TextCode::shift_jis;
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
bool reads_as_text(std::string_view sample) {
  if (sample.empty()) return false;
  const conv::DetectedCode detected = conv::detect_code(sample);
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

bool MagicIdentifier::identify(std::string_view dos_path, Content* content, std::string* error) {
  if (!ready(error)) return false;
  dos::File file;
  std::string open_error;
  if (!dos::open_file(dos_path, dos::OpenMode::read, &file, &open_error)) {
    // open_file's line names the path; the caller names the document itself.
    const std::size_t colon = open_error.rfind(": ");
    *error = colon == std::string::npos ? open_error : open_error.substr(colon + 2);
    return false;
  }
  const char* type = magic_descriptor(cookie_, file.fd());
  if (type == nullptr) {
    const char* why = magic_error(cookie_);
    *error = std::string("cannot identify its content: ") + (why ? why : "unknown reason");
    return false;
  }
  *content = describe_mime(type);
  std::string sample;
  const bool named_text = content->kind == ContentKind::text || content->kind == ContentKind::unknown;
  if (!read_sample(file, named_text ? kTextSample : kOtherSample, &sample)) {
    *error = std::string("cannot read: ") + std::strerror(errno);
    return false;
  }
  if (content->kind == ContentKind::unknown && looks_like_text(sample)) {
    *content = describe_mime("text/plain");
  }
  if (content->kind != ContentKind::text) {
    content->reads_as_text = reads_as_text(sample);
    if (!content->reads_as_text) return true;
    // Its code is judged as any text's is, from the same beginning.
    if (!named_text && !read_sample(file, kTextSample, &sample)) {
      *error = std::string("cannot read: ") + std::strerror(errno);
      return false;
    }
  }
  content->shift_jis = is_shift_jis(sample);
  return true;
}

}  // namespace batch
