// SPDX-License-Identifier: GPL-3.0-or-later
// The kit's content identification: libmagic (the library behind file(1))
// names the type; a text's character code is then judged from its bytes as NKF
// judges it.
#pragma once

#include <magic.h>

#include "src/batch/content_identifier.h"
#include "src/dos/file.h"

namespace batch {

class MagicIdentifier : public ContentIdentifier {
 public:
  MagicIdentifier();
  ~MagicIdentifier() override;
  MagicIdentifier(const MagicIdentifier&) = delete;
  MagicIdentifier& operator=(const MagicIdentifier&) = delete;

  // False, with *error, when libmagic could not be set up; identify() then
  // fails for every file.
  bool ready(std::string* error) const;
  bool identify(std::string_view dos_path, Content* content, std::string* error) override;
  bool identify_for_text(std::string_view dos_path, Content* content, std::string* error) override;

 private:
  bool open_for_identifying(std::string_view dos_path, dos::File* file, std::string* error);
  // libmagic's name for the open file, and whether its bytes read as text.
  bool name_and_judge(dos::File& file, Content* content, std::string* error);

  magic_t cookie_ = nullptr;
  std::string setup_error_;
};

}  // namespace batch
