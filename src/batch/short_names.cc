#include "batch/short_names.h"

#include "batch/path_pieces.h"

namespace batch {
namespace {

struct Named {
  std::string short_name;
  AddinNames naming;
};

Named named(const FolderDocument& d) {
  return {split_argument("", d.last).short_name, d.naming};
}

bool is_short(AddinNames naming) {
  return naming == AddinNames::text || naming == AddinNames::picture;
}

}  // namespace

std::string distinct_short_name(std::string_view last,
                                const std::vector<FolderDocument>& documents) {
  const PathPieces self = split_argument("", last);
  const FolderDocument* me = nullptr;
  for (const FolderDocument& d : documents) {
    if (d.last == last) me = &d;
  }
  if (me == nullptr || !is_short(me->naming)) return self.short_name;
  // The group: every document of the same short name and naming, in order.
  std::vector<const FolderDocument*> group;
  for (const FolderDocument& d : documents) {
    const Named n = named(d);
    if (n.naming == me->naming && n.short_name == self.short_name) group.push_back(&d);
  }
  if (group.size() < 2) return self.short_name;
  // The k-th of the group takes the k-th numbered name that no other document
  // of the folder has for its own.
  auto taken = [&](const std::string& candidate) {
    for (const FolderDocument& d : documents) {
      const Named n = named(d);
      if (n.naming == me->naming && n.short_name == candidate) return true;
    }
    return false;
  };
  unsigned long k = 0;
  std::string candidate;
  for (const FolderDocument* d : group) {
    do {
      candidate = numbered_short_name(split_argument("", d->last).base, ++k);
    } while (taken(candidate));
    if (d == me) return candidate;
  }
  return self.short_name;
}

}  // namespace batch
