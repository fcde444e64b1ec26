// A BatchHost for tests: records the command lines instead of running them and
// answers from a set of file names instead of the disk.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "batch/batch_builder.h"
#include "batch/path_pieces.h"
#include "batch/walk_chain.h"
#include "common/command_runner.h"
#include "dos/ascii_case.h"

namespace batch {

class FakeHost : public BatchHost, public common::CommandRunner {
 public:
  std::vector<std::string> lines;                // every line run, in order
  std::vector<std::vector<std::string>> chains;  // the chain of each descent
  std::set<std::string> files;                   // names on "disk", upper case
  std::map<std::string, int> status_of;          // exit status by line; else 0
  bool addins_present = false;                   // answer of any_match
  std::map<std::string, std::string> links;      // directory -> where it leads

  using common::CommandRunner::run;
  int run(std::string_view line, std::span<const std::string> environment) override {
    lines.emplace_back(line);
    const std::string walk = std::string(kWalkVariable) + "=";
    for (const std::string& entry : environment) {
      if (entry.rfind(walk, 0) == 0) chains.push_back(parse_walk_chain(entry.substr(walk.size())));
    }
    const auto it = status_of.find(std::string(line));
    return it == status_of.end() ? 0 : it->second;
  }
  bool any_match(std::string_view, std::string_view) override { return addins_present; }
  bool in_use(std::string_view dos_path) override { return files.count(dos::ascii_upper(dos_path)) > 0; }
  // Directories are the same when their texts are, once "./", a trailing
  // separator and the links are taken into account.
  bool same_directory(std::string_view a, std::string_view b) override {
    return normal(a) == normal(b);
  }

 private:
  std::string normal(std::string_view dir) const {
    std::string d = dos::ascii_upper(dir);
    if (d.rfind("./", 0) == 0 || d.rfind(".\\", 0) == 0) d.erase(0, 2);
    if (d == ".") d.clear();
    if (!d.empty() && (d.back() == '/' || d.back() == '\\')) d.pop_back();
    const auto link = links.find(d);
    return link == links.end() ? d : link->second;
  }
};

}  // namespace batch
