#include "batch/dispatch.h"

#include "dos/ascii_case.h"

namespace batch {
namespace {

struct Entry {
  char first;
  char second;
  Recipe recipe;
};

constexpr Entry kTable[] = {
    {'A', 'D', Recipe::none}, {'B', 'M', Recipe::bitmap}, {'G', 'I', Recipe::gif},
    {'H', 'T', Recipe::html}, {'J', 'P', Recipe::jpeg},   {'T', 'B', Recipe::timetable},
    {'T', 'X', Recipe::text},
};

}  // namespace

Recipe pick_recipe(std::string_view extension) {
  if (extension.size() < 3 || extension[0] != '.') return Recipe::fallback;
  const char first = dos::ascii_upper(extension[1]);
  const char second = dos::ascii_upper(extension[2]);
  for (const Entry& e : kTable) {
    if (e.first == first && e.second == second) return e.recipe;
  }
  return Recipe::fallback;
}

}  // namespace batch
