// SPDX-License-Identifier: GPL-3.0-or-later
// The folders of a user's own that the kit keeps data in across runs: the
// state folder (what must survive, such as the record of what an organiser
// holds) and the cache folder (what can be made again), after the XDG base
// directory rules.
#pragma once

#include <string>
#include <string_view>

namespace dos {

enum class UserFolder {
  state,  // $XDG_STATE_HOME, else ~/.local/state
  cache,  // $XDG_CACHE_HOME, else ~/.cache
};

// The host path (no trailing "/") of the folder `name` under the user folder of
// that kind, made if missing: the folders above it as the base directory rules
// make them (0700), `name` itself readable by this user alone (0700). A
// variable that is set but not an absolute path is ignored, as those rules
// say. False with *error ("FOLDER: reason") when it cannot be made.
bool user_folder(UserFolder kind, std::string_view name, std::string* host_path, std::string* error);

// The host path user_folder would give, without making anything; empty when
// neither the variable nor HOME gives one.
std::string user_folder_path(UserFolder kind, std::string_view name);

}  // namespace dos
