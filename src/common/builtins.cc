// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/common/builtins.h"

#include "src/common/argument_expansion.h"
#include "src/dos/ascii_case.h"
#include "src/dos/file.h"
#include "src/dos/path.h"

namespace common {
namespace {

// Carries out COPY, DEL and REN on host files. builtin_named turns a command word into its kind;
// each command then checks its arguments and the files they name before it changes anything.
// Failures go through fail, which writes the line and gives the status to return. COPY and REN
// take their words as they stand, and DEL alone expands patterns.
constexpr int kFailed = 1;

// Gives back the status so that a caller can report and return in one statement; std::endl
// flushes, so the line is out at once.
int fail(std::ostream& stream, const std::string& line) {
  stream << line << std::endl;
  return kFailed;
}

std::string last_component(const std::string& path) { return path.substr(dos::directory_part_length(path)); }

// Copies the open source into the replacement file; false with *error.
bool copy_bytes(dos::File& source, const std::string& source_name, dos::ReplacementFile& target,
                const std::string& target_name, std::string* error) {
  // The pieces are of 65536 bytes at most, so the memory used does not grow with the file.
  std::vector<char> buffer(1 << 16);
  for (;;) {
    // Below 0 is a failure and 0 is the end of the file. A read that gives less than the buffer
    // holds is no end: just those bytes are written and the loop goes on.
    const std::ptrdiff_t got = source.read(buffer.data(), buffer.size());
    if (got < 0) {
      *error = "Cannot read " + source_name;
      return false;
    }
    if (got == 0) return true;
    if (!target.file().write_all(buffer.data(), static_cast<std::size_t>(got))) {
      *error = "Cannot write " + target_name;
      return false;
    }
  }
}

}  // namespace

Builtin builtin_named(const std::string& word) {
  if (dos::same_ignoring_case(word, "COPY")) return Builtin::copy;
  if (dos::same_ignoring_case(word, "DEL") || dos::same_ignoring_case(word, "ERASE")) return Builtin::del;
  if (dos::same_ignoring_case(word, "REN") || dos::same_ignoring_case(word, "RENAME")) return Builtin::ren;
  return Builtin::none;
}

int copy_builtin(const std::vector<Word>& args, std::ostream&, std::ostream& err) {
  if (args.size() != 2) return fail(err, "COPY needs a source and a destination");
  const std::string& source_name = args[0].text;
  std::string target_name = args[1].text;
  if (!dos::file_exists(source_name)) return fail(err, "File not found - " + source_name);
  // A new file's name is looked for once: where nothing lies, it is neither a
  // folder nor the source (each question would list its folder again).
  bool target_there = dos::anything_at(target_name);
  // Copying A.TXT to the folder C:\DOC makes the target C:\DOC\A.TXT. That is another place than
  // the one asked about before, so target_there has to be found out again.
  if (target_there && dos::is_directory(target_name)) {
    if (!target_name.empty() && !dos::is_separator(target_name.back())) target_name += '\\';
    target_name += last_component(dos::resolve(source_name));
    target_there = dos::anything_at(target_name);
  }
  // This has to come before the target is opened for replacement. The question goes to same_file
  // because one file can be written in more than one way.
  if (target_there && dos::same_file(source_name, target_name)) {
    return fail(err, "File cannot be copied onto itself - " + source_name);
  }
  dos::File source;
  std::string error;
  unsigned mode = 0;
  // The source is opened and its permission bits are read first, so a source that cannot be read
  // ends the command before the target is opened.
  if (!dos::open_file(source_name, dos::OpenMode::read, &source, &error) || !source.permissions(&mode)) {
    return fail(err, "Cannot read " + source_name);
  }
  dos::ReplacementFile target;
  if (!target.open(target_name, &error)) return fail(err, "Cannot write " + error);
  if (!copy_bytes(source, source_name, target, target_name, &error)) return fail(err, error);
  // The bits are set before the commit, so the new file has its contents and its permissions by
  // the time it takes the target's name.
  if (!target.file().set_permissions(mode)) return fail(err, "Cannot write " + target_name);
  if (!target.commit(&error)) return fail(err, "Cannot write " + error);
  return 0;
}

int del_builtin(const std::vector<Word>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) return fail(err, "DEL needs a file name");
  common::HostDirectoryLister lister;
  int status = 0;
  // A failure does not stop the loop: the remaining names are still tried, and status stays 1
  // because nothing sets it back.
  for (const Word& arg : args) {
    bool found = false;
    // A pattern without a match comes back as it was typed. When no file has that name it is
    // skipped, found stays false and the word is reported below.
    for (const std::string& name : common::expand_words({arg}, lister)) {
      // NUL is the device, never a host file that happens to have that name.
      if (dos::is_null_device(name) || !dos::file_exists(name)) continue;
      // Set before the deletion is tried, so that a file that cannot be deleted gives its own
      // message and not "File not found" as well.
      found = true;
      std::string error;
      if (!dos::delete_file(name, &error)) status = fail(err, "Cannot delete " + error);
    }
    if (!found) status = fail(out, "File not found - " + arg.text);
  }
  return status;
}

int ren_builtin(const std::vector<Word>& args, std::ostream&, std::ostream& err) {
  if (args.size() != 2) return fail(err, "REN needs a file and a new name");
  const std::string& from = args[0].text;
  const std::string& new_name = args[1].text;
  // A new name with a directory in it would be joined to the directory of the old one below, and
  // so name some other place.
  if (new_name.empty() || dos::directory_part_length(new_name) != 0) {
    return fail(err, "REN takes a bare new name, without a directory: " + new_name);
  }
  if (!dos::file_exists(from) && !dos::is_directory(from)) {
    return fail(err, "File not found - " + from);
  }
  // The file stays in its directory: C:\DOC\A.TXT with the new name B.TXT gives C:\DOC\B.TXT.
  const std::string to = from.substr(0, dos::directory_part_length(from)) + new_name;
  // The null device always exists; a file renamed to its name could never be
  // opened by that name again.
  const bool taken =
      dos::anything_at(to) && (dos::file_exists(to) || dos::is_directory(to)) && !dos::same_file(from, to);
  // A target that is the source itself does not count as taken, so a file is not refused on its
  // own account.
  if (taken || dos::is_null_device(new_name)) {
    return fail(err, "Duplicate file name - " + new_name);
  }
  std::string error;
  if (!dos::rename_file(from, to, &error)) return fail(err, "Cannot rename " + error);
  return 0;
}

}  // namespace common
