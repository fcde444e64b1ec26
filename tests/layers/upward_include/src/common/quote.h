#include "src/dos/file.h"

#include "tests/support/test_files.h"
