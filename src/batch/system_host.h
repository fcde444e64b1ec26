// The batch builder's host: its questions answered by the host layer.
#pragma once

#include "batch/batch_builder.h"

namespace batch {

class SystemHost : public BatchHost {
 public:
  bool any_match(std::string_view dir, std::string_view pattern) override;
  bool in_use(std::string_view dos_path) override;
  bool same_directory(std::string_view a, std::string_view b) override;
};

}  // namespace batch
