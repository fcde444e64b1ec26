// SPDX-License-Identifier: GPL-3.0-or-later
// NKF: Japanese text in any common code, from standard input or the files
// named, to Shift-JIS (CP932) on standard output; with -w to UTF-8, with -g
// the code alone, as nkf users know them.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "src/common/program_help.h"
#include "src/common/replaced_characters.h"
#include "converters/io/rereadable_input.h"
#include "src/dos/file.h"
#include "converters/text/iconv_codec.h"
#include "converters/text/nkf_folding.h"
#include "converters/text/shift_jis_conversion.h"

namespace {

// What --help tells about the program.
const common::ProgramHelp kHelp{
    "NKF", "NKF [-s | -w | -g] [FILE...]\nNKF <INPUT >OUTPUT",
    "Converts Japanese text in any common code (UTF-8, UTF-16, EUC-JP, ISO-2022-JP,\n"
    "Shift-JIS), from the files named or from standard input, to Shift-JIS on\n"
    "standard output.\n",
    "  -s         Shift-JIS out (without an option too)\n"
    "  -w         UTF-8 out\n"
    "  -g         only the code of each text (\"NAME: CODE\" for several files)\n"};

constexpr const char* kUsage = "usage: NKF [-s | -w | -g] [FILE...] (or NKF <INPUT >OUTPUT)";

// The text is read in pieces of this size; memory stays near a few of them
// whatever the length of the text.
constexpr std::size_t kPieceSize = 1 << 16;

enum class Output { shift_jis, utf8, code_name };

// All three kinds of output leave through here. Success means that stdio accepted the bytes, and
// main's final flush finds the errors that come later.
bool write_out(std::string_view bytes, std::string* error) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size()) return true;
  *error = std::string("cannot write standard output: ") + std::strerror(errno);
  return false;
}

// The name nkf -g gives the code.
const char* code_name(conv::TextCode code) {
  switch (code) {
    case conv::TextCode::ascii:
      return "ASCII";
    case conv::TextCode::utf8:
      return "UTF-8";
    // Both byte orders get one name, so -g does not tell them apart.
    case conv::TextCode::utf16le:
    case conv::TextCode::utf16be:
      return "UTF-16";
    case conv::TextCode::iso2022jp:
      return "ISO-2022-JP";
    case conv::TextCode::euc_jp:
      return "EUC-JP";
    case conv::TextCode::shift_jis:
      return "Shift_JIS";
  }
  // Reached by a code that has no case above.
  return "BINARY";
}

// The text in UTF-8: decoded from its code, half-width kana made full-width
// as in Shift-JIS, nothing else changed.
bool to_utf8(conv::TextSource& in, std::string* error) {
  std::string piece;
  bool ended = false;
  conv::DetectedCode code;
  // Detection hands back the piece it has read along with the code. Both loops below therefore
  // write the piece in hand first and read the next one afterwards; reading first would lose the
  // start of the text.
  if (!conv::detect_stream_code(in, kPieceSize, &piece, &ended, &code, error)) return false;
  // ASCII bytes are already valid UTF-8, so they pass through without decoding or folding.
  if (code.code == conv::TextCode::ascii) {
    for (;;) {
      if (!write_out(piece, error)) return false;
      if (ended) return true;
      if (!conv::read_piece(in, kPieceSize, &piece, &ended, error)) return false;
    }
  }
  // One decoder and one folder serve the whole text, because a piece can end in the middle of a
  // character or between characters that fold together. Made anew for each piece, they would break
  // the text at those places.
  conv::PieceDecoder decoder;
  if (!decoder.open(conv::iconv_name(code.code), error)) return false;
  conv::ShiftJisFolder folder(true);
  // Bytes of the byte order mark still to skip. The count runs across pieces: with a mark of 3
  // bytes and a first piece of 2, it drops 2 bytes now and 1 from the next piece.
  std::size_t mark_left = code.bom_length;
  std::u32string decoded, folded;
  std::string out;
  for (;;) {
    const std::size_t mark = std::min(mark_left, piece.size());
    mark_left -= mark;
    decoded.clear();
    decoder.feed(std::string_view(piece).substr(mark), &decoded);
    // The order matters at the end: finish may add last characters to decoded, these must go
    // through the folder, and only then may flush empty it.
    if (ended) decoder.finish(&decoded);
    folded.clear();
    for (const char32_t c : decoded) folder.put(c, [&folded](char32_t d) { folded.push_back(d); });
    if (ended) folder.flush([&folded](char32_t d) { folded.push_back(d); });
    out.clear();
    if (!conv::encode_utf8(folded, &out, error) || !write_out(out, error)) return false;
    if (ended) return true;
    if (!conv::read_piece(in, kPieceSize, &piece, &ended, error)) return false;
  }
}

// Converts one input in the chosen way. The label matters to -g alone, which puts it before the
// code, as in "A.TXT: UTF-8"; an empty label leaves just the code.
bool convert(conv::TextSource& in, Output output, const std::string& label, std::string* error) {
  switch (output) {
    case Output::shift_jis: {
      conv::Cp932Table::Replaced replaced;
      if (!conv::convert_stream_to_shift_jis(in, write_out, kPieceSize, error, nullptr, &replaced))
        return false;
      // Recorded only once the whole text is converted, so a failed run leaves no count from this
      // input.
      common::record_replaced({replaced.read, replaced.lost});
      return true;
    }
    case Output::utf8:
      return to_utf8(in, error);
    case Output::code_name: {
      std::string piece;
      bool ended = false;
      conv::DetectedCode code;
      if (!conv::detect_stream_code(in, kPieceSize, &piece, &ended, &code, error)) return false;
      const std::string line = (label.empty() ? "" : label + ": ") + code_name(code.code) + "\n";
      return write_out(line, error);
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto status = common::answer_help_or_version(argc, argv, kHelp)) return *status;
  Output output = Output::shift_jis;
  std::vector<std::string> files;
  // All words are read before any file is converted, so an option after a file name still applies
  // to that file, and the last of several options wins. A lone "-" is taken as a file name.
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "-s") {
      output = Output::shift_jis;
    } else if (word == "-w") {
      output = Output::utf8;
    } else if (word == "-g" || word == "--guess") {
      output = Output::code_name;
    } else if (word.size() > 1 && word[0] == '-') {
      std::fprintf(stderr, "%s\n", kUsage);
      return 1;
    } else {
      files.push_back(word);
    }
  }
  std::string error;
  if (files.empty()) {
    // Descriptor 0 is standard input; with no name to show, the label stays empty.
    conv::RereadableInput input(dos::File(0), "standard input");
    if (!convert(input, output, "", &error)) {
      std::fprintf(stderr, "NKF: %s\n", error.c_str());
      return 1;
    }
  }
  // The results follow each other on standard output with nothing put between them. The first file
  // that fails ends the run: later files are not tried, and what was written for earlier ones
  // stays.
  for (const std::string& name : files) {
    dos::File file;
    if (!dos::open_file(name, dos::OpenMode::read, &file, &error)) {
      std::fprintf(stderr, "NKF: %s\n", error.c_str());
      return 1;
    }
    conv::RereadableInput input(std::move(file), name);
    if (!convert(input, output, files.size() > 1 ? name : "", &error)) {
      std::fprintf(stderr, "NKF: %s: %s\n", name.c_str(), error.c_str());
      return 1;
    }
  }
  // The last buffered bytes may fail only here, so success is not reported before this check.
  if (std::fflush(stdout) != 0) {
    std::perror("NKF: cannot write standard output");
    return 1;
  }
  return 0;
}
