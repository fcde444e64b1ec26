// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/veskan/command_line.h"

#include <charconv>
#include <map>

namespace veskan {
namespace {

// Which options each subcommand takes.
struct Takes {
  // takes_of() fills these by position, so a new or moved field means changing its rows too. The
  // false defaults make an empty `{}` mean "no options".
  bool organiser = false, port = false, all = false, dry_run = false, max_addins = false, output = false;
};

// The values stand in the order of the fields of Takes: forget's row, with its first and third
// true, allows --organiser and --all. An option whose field is false is reported by
// read_command_line() as unknown for that subcommand.
Takes takes_of(Subcommand s) {
  switch (s) {
    case Subcommand::sync:
      return {true, true, true, true, true, false};
    case Subcommand::status:
    case Subcommand::history:
      return {true, false, false, false, false, false};
    case Subcommand::forget:
      return {true, false, true, false, false, false};
    case Subcommand::ports:
      return {};
    case Subcommand::preview:
      return {true, false, false, false, false, true};
  }
  return {};
}

}  // namespace

// The first word picks the subcommand, the loop sorts the rest into options and paths, and the
// last switch checks how many paths there are. *line is reset once the subcommand is known, so
// nothing stays from an earlier call; after a later failure it may be partly filled.
bool read_command_line(const std::vector<std::string>& words, CommandLine* line, std::string* error) {
  static const std::map<std::string, Subcommand> kSubcommands = {
      {"sync", Subcommand::sync},     {"status", Subcommand::status}, {"history", Subcommand::history},
      {"forget", Subcommand::forget}, {"ports", Subcommand::ports},   {"preview", Subcommand::preview}};
  if (words.empty()) {
    *error = "a subcommand is needed: sync, status, history, forget, ports or preview (see --help)";
    return false;
  }
  // Only the first word is looked up, so options cannot come before the subcommand: "--all sync"
  // is refused as unknown subcommand '--all'.
  const auto found = kSubcommands.find(words[0]);
  if (found == kSubcommands.end()) {
    *error = "unknown subcommand '" + words[0] + "': sync, status, history, forget, ports or preview";
    return false;
  }
  *line = CommandLine();
  line->subcommand = found->second;
  const Takes takes = takes_of(line->subcommand);
  bool options_end = false;
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::string& word = words[i];
    // Paths and options may be mixed until "--". A lone "-" and an empty word count as paths.
    if (options_end || word.empty() || word[0] != '-' || word == "-") {
      line->paths.push_back(word);
      continue;
    }
    // Only the first "--" is dropped; a second one meets options_end above and becomes a path.
    if (word == "--") {
      options_end = true;
      continue;
    }
    std::string name = word, value;
    bool has_value = false;
    // Only words with two dashes are split, at the first "=", so a value may hold more of them.
    // "-o=page" stays whole and is refused as an unknown option.
    if (const std::size_t equals = word.find('='); word.rfind("--", 0) == 0 && equals != std::string::npos) {
      name = word.substr(0, equals);
      value = word.substr(equals + 1);
      has_value = true;
    }
    // Without an attached value the next word is taken, whatever it looks like, and `i` moves on
    // so that the loop doesn't read it again as an option or path.
    const auto argument = [&](std::string* out) {
      if (has_value) {
        *out = value;
        return true;
      }
      if (i + 1 >= words.size()) {
        *error = "option " + name + " needs an argument";
        return false;
      }
      *out = words[++i];
      return true;
    };
    const auto flag = [&](bool* out) {
      if (has_value) {
        *error = "option " + name + " takes no argument";
        return false;
      }
      *out = true;
      return true;
    };
    bool ok = true;
    if (name == "--organiser" && takes.organiser) {
      ok = argument(&line->organiser);
      // Kept apart from the name so that main() can tell "--organiser default" from no option at
      // all, where the environment decides.
      line->organiser_given = true;
      if (ok && line->organiser.empty()) {
        *error = "the organiser's name must not be empty";
        return false;
      }
    } else if (name == "--port" && takes.port) {
      ok = argument(&line->port);
    } else if (name == "--all" && takes.all) {
      ok = flag(&line->all);
    } else if (name == "--dry-run" && takes.dry_run) {
      ok = flag(&line->dry_run);
    } else if (name == "--max-addins" && takes.max_addins) {
      std::string digits;
      ok = argument(&digits);
      long n = 0;
      const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
      // `ok` is tested first so that the message for a missing argument is not replaced by this
      // one. The end must be the end of the word: "20x" stops at the "x" and is refused, as are
      // "0" and a number too large for a long.
      if (ok && (failure != std::errc() || end != digits.data() + digits.size() || n < 1)) {
        *error = "--max-addins needs a number of add-ins, 1 or more: '" + digits + "'";
        return false;
      }
      line->max_addins = n;
    } else if (name == "-o" && takes.output) {
      ok = argument(&line->output);
    } else {
      *error = "unknown option '" + name + "' for " + words[0];
      return false;
    }
    // Whichever helper failed has already written *error.
    if (!ok) return false;
  }
  switch (line->subcommand) {
    case Subcommand::sync:
    case Subcommand::status:
      if (line->paths.empty()) {
        *error = words[0] + " needs a folder (veskan " + words[0] + " DIR...)";
        return false;
      }
      break;
    case Subcommand::history:
    case Subcommand::ports:
      if (!line->paths.empty()) {
        *error = words[0] + " takes no folder or document: '" + line->paths[0] + "'";
        return false;
      }
      break;
    case Subcommand::forget:
      // True when neither or both were given. For "forget" alone both sides are true, and for
      // "forget --all memo.txt" both are false, so both are refused; "forget memo.txt" gives false
      // and true and passes.
      if (line->paths.empty() == !line->all) {
        *error = "forget needs the documents, or --all, and not both";
        return false;
      }
      break;
    case Subcommand::preview:
      if (line->paths.size() != 1) {
        *error = "preview takes one folder (veskan preview DIR [-o FILE])";
        return false;
      }
      break;
  }
  return true;
}

}  // namespace veskan
