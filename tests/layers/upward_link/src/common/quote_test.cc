#include "src/common/quote.h"
#include "tests/support/test_files.h"
