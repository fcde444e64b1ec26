// The batch builder's host: its questions answered by the host layer.
#pragma once

#include "src/batch/batch_builder.h"
#include "src/dos/run_folder.h"

namespace batch {

class SystemHost : public BatchHost {
 public:
  std::string tally_file() override;
  Tally take_tally(std::string_view file) override;
  void use_spelling(std::string_view record) override;
  std::vector<AddinFile> list_addins(std::string_view dir) override;
  bool in_use(std::string_view dos_path) override;
  bool same_directory(std::string_view a, std::string_view b) override;
  bool is_directory(std::string_view dos_path) override;
  bool exists(std::string_view dos_path) override;
  bool is_link(std::string_view dos_path) override;
  std::vector<std::string> file_names(std::string_view dir) override;

 private:
  // Holds the file the levels below hand their counts back in; made at the
  // first descent.
  dos::RunFolder run_folder_;
};

// Hands a descent level's counts to the level that started it, when one did.
void hand_back_tally(const Tally& tally);

}  // namespace batch
