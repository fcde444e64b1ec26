#include "src/dos/file.h"

namespace common {
}  // namespace common
