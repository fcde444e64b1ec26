// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/common/line_executor.h"

#include <iostream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "src/common/builtins.h"
#include "src/common/line_parser.h"
#include "src/common/program_directory.h"
#include "src/common/program_search.h"
#include "src/common/quoted_record.h"
#include "src/dos/ascii_case.h"
#include "src/dos/file.h"
#include "src/dos/process.h"

namespace common {
namespace {

constexpr int kFailed = 1;
constexpr int kEndedBySignal = 128;  // run_process's status: 128 + the signal

int fail(const std::string& line) {
  std::cerr << line << std::endl;
  return kFailed;
}

// This process's environment for the child with `extra` in place of the entries
// of the same names, and the record of the child's own arguments' quoted
// wildcards in place of any record this process was given.
std::vector<std::string> child_environment(const std::vector<Word>& arguments,
                                           std::span<const std::string> extra) {
  std::vector<std::string> entries(extra.begin(), extra.end());
  const std::string record = encode_quoted_record(arguments);
  // A name alone removes the entry: a child without quoted wildcards needs none.
  entries.push_back(std::string(kQuotedRecordVariable) + (record.empty() ? "" : "=" + record));
  return dos::environment_with(entries);
}

bool open_input(const ParsedLine& line, dos::File* input) {
  if (!line.has_input) return true;
  std::string error;
  if (!dos::open_file(line.input, dos::OpenMode::read, input, &error) || dos::is_directory(line.input)) {
    fail("File not found - " + line.input);
    return false;
  }
  return true;
}

// The file a ">" or ">>" names. A ">" file is made new and takes its name
// when the command has ended, so that a link of that name is replaced rather
// than written through and an interrupted command leaves no partial file; a
// ">>" file is extended in place, never through a link.
class Output {
 public:
  bool open(const ParsedLine& line) {
    std::string error;
    bool opened = true;
    if (line.output_mode == OutputMode::create) {
      opened = replacement_.open(line.output, &error);
    } else if (line.output_mode == OutputMode::append) {
      opened = dos::open_file(line.output, dos::OpenMode::append, &appended_, &error);
    }
    if (!opened) fail("Cannot write " + error);
    return opened;
  }
  int fd() { return replacement_.file().is_open() ? replacement_.file().fd() : appended_.fd(); }
  bool write_all(const std::string& text) {
    dos::File& file = replacement_.file().is_open() ? replacement_.file() : appended_;
    return file.write_all(text.data(), text.size());
  }
  // False after a message when the file could not be finished.
  bool finish(const ParsedLine& line) {
    std::string error;
    const bool done =
        line.output_mode == OutputMode::create ? replacement_.commit(&error) : appended_.close();
    if (!done) fail("Cannot write " + line.output);
    return done;
  }

 private:
  dos::ReplacementFile replacement_;
  dos::File appended_;
};

int run_builtin(Builtin builtin, const ParsedLine& line) {
  dos::File input;
  if (!open_input(line, &input)) return kFailed;
  const std::vector<Word> args(line.words.begin() + 1, line.words.end());
  // The built-ins print nothing when they succeed (DEL's "File not found" aside),
  // so their output goes to the redirection's file only when there is some; the
  // file itself is made after the command, so a failed one leaves none.
  std::ostringstream out;
  int status = kFailed;
  switch (builtin) {
    case Builtin::copy:
      status = copy_builtin(args, out, std::cerr);
      break;
    case Builtin::del:
      status = del_builtin(args, out, std::cerr);
      break;
    case Builtin::ren:
      status = ren_builtin(args, out, std::cerr);
      break;
    case Builtin::none:
      break;
  }
  const std::string text = out.str();
  if (line.output_mode == OutputMode::none) {
    std::cout << text << std::flush;
    return status;
  }
  if (status != 0 && text.empty()) return status;
  Output output;
  if (!output.open(line)) return kFailed;
  if (!output.write_all(text)) return fail("Cannot write " + line.output);
  return output.finish(line) ? status : kFailed;
}

int run_program(const ParsedLine& line, std::span<const std::string> extra,
                dos::DirectoryListings* listings) {
  const std::string& name = line.words.front().text;
  const std::string path = find_program(name, program_directory(), listings);
  if (path.empty()) return fail("Bad command or file name");
  dos::File input;
  Output output;
  if (!open_input(line, &input) || !output.open(line)) return kFailed;
  std::vector<std::string> argv{path};
  const std::vector<Word> args(line.words.begin() + 1, line.words.end());
  for (const Word& word : args) argv.push_back(word.text);
  const std::vector<std::string> environment = child_environment(args, extra);
  dos::ChildStreams streams;
  streams.input = input.fd();
  streams.output = output.fd();
  int status = 0;
  std::string error;
  if (!dos::run_process(path, argv, &environment, streams, &status, &error)) return fail(error);
  // A program that a signal ended (a crash, a kill) left its output cut short:
  // it never takes the ">" file's name, and what lay there before stays.
  if (status >= kEndedBySignal) return status;
  return output.finish(line) ? status : kFailed;
}

// REM and the rest of its line, whatever that holds (an open quote, a ">"), is
// a remark: nothing is parsed, made or run.
bool is_remark(std::string_view text) {
  const size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos || text.size() - start < 3) return false;
  const std::string_view rest = text.substr(start);
  return dos::same_ignoring_case(rest.substr(0, 3), "REM") &&
         (rest.size() == 3 || rest[3] == ' ' || rest[3] == '\t');
}

}  // namespace

int carry_out_line(std::string_view text, std::span<const std::string> environment,
                   dos::DirectoryListings* listings) {
  if (is_remark(text)) return 0;
  ParsedLine line;
  std::string error;
  if (!parse_command_line(text, &line, &error)) return fail(error);
  if (line.words.empty()) {
    // A line of redirections alone makes its files, as on DOS.
    dos::File input;
    Output output;
    return open_input(line, &input) && output.open(line) && output.finish(line) ? 0 : kFailed;
  }
  const Builtin builtin = builtin_named(line.words.front().text);
  return builtin != Builtin::none ? run_builtin(builtin, line) : run_program(line, environment, listings);
}

}  // namespace common
