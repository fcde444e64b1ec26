// SPDX-License-Identifier: GPL-3.0-or-later
// Identifies what a file holds from its bytes, before a recipe is chosen. The
// kit's own identification is content_magic.h (libmagic); tests give a fake.
#pragma once

#include <string>
#include <string_view>

#include "src/batch/content.h"

namespace batch {

class ContentIdentifier {
 public:
  virtual ~ContentIdentifier() = default;
  // The content of the file at the DOS path. False, with *error (one line
  // without the path), when the file cannot be read.
  virtual bool identify(std::string_view dos_path, Content* content, std::string* error) = 0;
  // The same for a file whose name picks a recipe that takes text, which takes
  // it whenever its bytes read as text: the identification may then stop there,
  // and gives a content that the dispatch hands to that recipe as before.
  virtual bool identify_for_text(std::string_view dos_path, Content* content, std::string* error) {
    return identify(dos_path, content, error);
  }
};

}  // namespace batch
