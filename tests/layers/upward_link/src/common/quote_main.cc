#include "src/common/quote.h"
