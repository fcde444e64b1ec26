// SPDX-License-Identifier: GPL-3.0-or-later
// The case-blind lookups of one process in the folders it works in. A name
// that is not on disk as written (a file about to be made, a name spelt in
// other capitals) is looked for under every case, which lists its folder; in
// a folder of thousands of documents a run did that several times for each
// of them, so that a document cost more the fuller its folder was. Here a
// name of few letters in a large folder is looked up under each of its
// spellings instead, and otherwise one listing of a folder serves all of this
// process's lookups in it, kept up to date with what this process makes,
// renames and deletes there, and read again when the folder changed otherwise
// (its identity or its times differ from those the listing left) or when this
// process has run another program.
//
// What a program running at the same time as this one makes in the folder
// within the same tick of the file system's clock as this process's last
// change there can go unseen until the folder changes again; names found as
// written never depend on the listing (they are looked up on disk first), and
// runs of the kit in one folder do not overlap.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dos {

// The first name of the host folder `host_dir` ("" is the current one), in
// byte order, that equals `name` when case is folded; nothing when the folder
// holds none or cannot be read. "." and ".." are no names.
std::optional<std::string> case_blind_entry(const std::string& host_dir, std::string_view name);

// This process has made, or removed, the entry at the host path.
void note_entry_made(std::string_view host_path);
void note_entry_removed(std::string_view host_path);

// Another program has run and may have changed any folder: every listing is
// read again at its next use.
void forget_folder_names();

}  // namespace dos
