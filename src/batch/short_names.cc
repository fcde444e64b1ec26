// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/batch/short_names.h"

#include <map>
#include <set>
#include <utility>

#include "src/batch/path_pieces.h"

namespace batch {
namespace {

bool is_short(AddinNames naming) { return naming == AddinNames::text || naming == AddinNames::picture; }

using Key = std::pair<std::string, AddinNames>;  // a short name, and how add-ins follow it

}  // namespace

std::string distinct_short_name(std::string_view name, const std::vector<FolderDocument>& documents) {
  const PathPieces self = split_argument("", name);
  std::map<Key, int> sharing;
  for (const FolderDocument& d : documents) {
    if (is_short(d.naming)) ++sharing[{split_argument("", d.name).short_name, d.naming}];
  }
  // The names taken before any numbering: those of documents alone in theirs.
  std::set<Key> taken;
  for (const auto& [key, n] : sharing) {
    if (n == 1) taken.insert(key);
  }
  // Numbered in byte order over the whole folder, each the first number whose
  // name no document has yet: groups whose short names differ may still agree
  // in the part the number leaves (IMG_00 and IMG_01 both give IMG_~1).
  for (const FolderDocument& d : documents) {
    const PathPieces p = split_argument("", d.name);
    if (!is_short(d.naming) || sharing[{p.short_name, d.naming}] < 2) continue;
    std::string candidate;
    for (unsigned long k = 1;; ++k) {
      candidate = numbered_short_name(p.base, k);
      if (taken.count({candidate, d.naming}) == 0) break;
    }
    taken.insert({candidate, d.naming});
    if (d.name == name) return candidate;
  }
  return self.short_name;
}

}  // namespace batch
