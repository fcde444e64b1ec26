#include "batch/content_magic.h"

#include <cerrno>
#include <cstring>

#include "dos/file.h"
#include "text/text_code.h"

namespace batch {
namespace {

// The character code is judged from the text's beginning: enough for every
// code that NKF tells apart, and a huge log file is not read whole for it.
constexpr std::size_t kTextSample = 1 << 20;

bool read_sample(dos::File& file, std::string* sample) {
  if (!file.seek(0)) return false;
  sample->resize(kTextSample);
  std::size_t got = 0;
  while (got < sample->size()) {
    const std::ptrdiff_t n = file.read(sample->data() + got, sample->size() - got);
    if (n < 0) return false;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  sample->resize(got);
  // A sample cut short may end inside a character; its last line is dropped.
  if (got == kTextSample) {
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
  if (content->kind != ContentKind::text && content->kind != ContentKind::unknown) return true;
  std::string sample;
  if (!read_sample(file, &sample)) {
    *error = std::string("cannot read: ") + std::strerror(errno);
    return false;
  }
  if (content->kind == ContentKind::unknown) {
    if (!looks_like_text(sample)) return true;
    *content = describe_mime("text/plain");
  }
  content->shift_jis = is_shift_jis(sample);
  return true;
}

}  // namespace batch
