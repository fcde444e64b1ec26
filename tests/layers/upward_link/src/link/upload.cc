#include "src/dos/file.h"
#include "src/common/exit_status.h"
